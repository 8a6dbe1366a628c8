#pragma once
// The player on the session bus as MPRIS 2 describes it (org.mpris.MediaPlayer2.kalvora, through
// GDBus): its methods queue requests, its properties show the last state told, PropertiesChanged
// goes out for every change and Seeked for every jump. Calls are answered on the program's
// thread, from dispatch(), which the backend calls whenever it pumps the window's events.
#include <gio/gio.h>

#include <deque>
#include <functional>

#include "platform/media_controls.h"

class MprisServer : public MediaControls {
 public:
  static constexpr const char* busName = "org.mpris.MediaPlayer2.kalvora";

  MprisServer() = default;
  ~MprisServer() override;
  MprisServer(const MprisServer&) = delete;
  MprisServer& operator=(const MprisServer&) = delete;

  bool start(std::function<int64_t()> positionUs, std::string& error) override;
  std::vector<MediaRequest> takeRequests() override;
  void show(const MediaState& state) override;
  void announceSeek(int64_t positionUs) override;
  void stop() override;
  // Answers what came from the bus meanwhile.
  void dispatch();

 private:
  static void onMethod(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGet(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* property, GError** error, gpointer self);
  static gboolean onSet(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                        const gchar* property, GVariant* value, GError** error, gpointer self);
  static void onNameLost(GDBusConnection*, const gchar* name, gpointer self);

  GVariant* property(const char* interface, const char* name) const;
  GVariant* metadata() const;
  std::string trackPath() const;
  void emitChanged(const std::vector<const char*>& names);
  static void drain();

  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  std::vector<guint> objects_;
  guint owner_ = 0;
  bool triedInstanceName_ = false;
  std::function<int64_t()> positionUs_;
  std::deque<MediaRequest> requests_;
  MediaState state_;
};
