/*
 * Publishes the player on the D-Bus session bus and turns what desktop clients ask into requests
 * that the program collects later. start() connects, registers both interfaces and asks for the
 * bus name; from then on the callbacks run only while the default GLib main context is iterated,
 * in dispatch() or stop(). Data flows two ways through shared fields: onMethod() and onSet()
 * append to requests_, which takeRequests() empties, while show() replaces state_, from which
 * property reads are answered and change signals built. A client's call therefore never alters
 * state_ itself; the new values appear once the program passes them to show().
 */
#include "platform/sdl/mpris_server.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

// start() parses this and registers each interface in it. GDBus checks incoming calls against it,
// which is why the callbacks unpack arguments without testing their types. A member added here
// also needs its branch in onMethod() or property(), and a changed signature needs the matching
// format string there.
constexpr const char* introspection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

const char* statusName(MediaState::Status status) {
  switch (status) {
    case MediaState::Status::playing: return "Playing";
    case MediaState::Status::paused: return "Paused";
    default: return "Stopped";
  }
}

// GLib finds the session bus from DBUS_SESSION_BUS_ADDRESS or the user's runtime folder; without
// either it would start a bus of its own through dbus-launch, which outlives the program.
bool sessionBusNamed() {
  // A variable that is set but empty counts as unset, here and for the runtime folder below.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus. The error_code overload
  // makes a folder that cannot be examined count as no bus instead of throwing.
  return runtime != nullptr && *runtime != '\0' && std::filesystem::exists(std::string(runtime) + "/bus", ignored);
}
}  // namespace

// GDBus holds this object as a bare pointer in its callbacks, so they have to be withdrawn before
// the fields go.
MprisServer::~MprisServer() { stop(); }

// A call while already connected succeeds and keeps the earlier positionUs. A true result means
// the objects are registered, not that the name is owned: the answer about the name arrives later,
// through dispatch(). On failure error is filled in and connection_ is null again, so another try
// is possible.
bool MprisServer::start(std::function<int64_t()> positionUs, std::string& error) {
  if (connection_ != nullptr) return true;
  positionUs_ = std::move(positionUs);
  if (!sessionBusNamed()) {
    error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    return false;
  }
  GError* failure = nullptr;
  // This is the process's shared session connection, so stop() gives back its reference and does
  // not close it.
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (connection_ == nullptr) {
    error = std::string("no session bus (") + (failure != nullptr ? failure->message : "unknown") + ")";
    g_clear_error(&failure);
    return false;
  }
  // A bus that goes away must not end the program.
  g_dbus_connection_set_exit_on_close(connection_, FALSE);
  node_ = g_dbus_node_info_new_for_xml(introspection, nullptr);
  static const GDBusInterfaceVTable vtable = {&MprisServer::onMethod, &MprisServer::onGet, &MprisServer::onSet, {}};
  for (GDBusInterfaceInfo** interface = node_->interfaces; *interface != nullptr; ++interface) {
    // An id of 0 means failure. Ids are collected one by one so that, if the second interface is
    // refused, stop() can still unregister the first.
    const guint id = g_dbus_connection_register_object(connection_, objectPath, *interface, &vtable, this, nullptr, &failure);
    if (id == 0) {
      error = std::string("cannot offer the media controls (") + failure->message + ")";
      g_clear_error(&failure);
      stop();
      return false;
    }
    objects_.push_back(id);
  }
  // The name is asked for after the objects are registered, so a client that sees it appear finds
  // them in place. DO_NOT_QUEUE has a name already in use refused outright instead of leaving this
  // process in line for it.
  owner_ = g_bus_own_name_on_connection(connection_, busName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
                                        &MprisServer::onNameLost, this, nullptr);
  return true;
}

void MprisServer::onNameLost(GDBusConnection*, const gchar*, gpointer self) {
  // Another Kalvora has the name: this one takes the instance name MPRIS gives for that.
  auto* server = static_cast<MprisServer*>(self);
  // The fallback is tried once; the flag keeps a further loss from starting it over.
  if (server->triedInstanceName_ || server->connection_ == nullptr) return;
  server->triedInstanceName_ = true;
  g_bus_unown_name(server->owner_);
  // The process id makes the name distinct: process 4321 asks for
  // org.mpris.MediaPlayer2.kalvora.instance4321.
  const std::string instance = std::string(busName) + ".instance" + std::to_string(getpid());
  // The new id replaces the released one in owner_, so stop() gives up whichever name is current.
  // No lost handler is passed: if this name fails too, nothing else is tried.
  server->owner_ = g_bus_own_name_on_connection(server->connection_, instance.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                                nullptr, nullptr, server, nullptr);
}

// Also cleans up after a start() that failed halfway, and does nothing when not connected.
// requests_ and state_ are left alone, so requests already queued can still be taken afterwards.
void MprisServer::stop() {
  if (connection_ == nullptr) return;
  if (owner_ != 0) g_bus_unown_name(owner_);
  owner_ = 0;
  for (guint id : objects_) g_dbus_connection_unregister_object(connection_, id);
  objects_.clear();
  // Sends the messages still queued while the connection is certainly held; it has to come before
  // the unref.
  g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
  connection_ = nullptr;
  if (node_ != nullptr) g_dbus_node_info_unref(node_);
  node_ = nullptr;
  // What the bus still holds for us (the unowning, the last replies) is handed over now.
  drain();
}

void MprisServer::dispatch() {
  if (connection_ != nullptr) drain();
}

// FALSE makes each iteration return instead of blocking, so the loop ends when nothing is ready.
// It runs the default context, so any other source attached there is served as well.
void MprisServer::drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Hands over the requests in order of arrival, each of them once.
std::vector<MediaRequest> MprisServer::takeRequests() {
  std::vector<MediaRequest> taken(requests_.begin(), requests_.end());
  requests_.clear();
  return taken;
}

// Only queues, so the empty reply tells the client that the call was received, not that it was
// carried out. Every branch must reach the reply at the end: the invocation has to be answered
// exactly once, or the client waits until its call times out.
void MprisServer::onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
  auto* server = static_cast<MprisServer*>(self);
  auto ask = [&](MediaRequest request) { server->requests_.push_back(request); };
  const std::string name = method;
  if (std::strcmp(interface, rootInterface) == 0) {
    if (name == "Quit") ask({MediaRequest::quit});
  } else if (name == "Next") {
    ask({MediaRequest::next});
  } else if (name == "Previous") {
    ask({MediaRequest::previous});
  } else if (name == "Pause" || name == "Stop") {
    // Stop becomes a plain pause request; there is no separate one for it here.
    ask({MediaRequest::pause});
  } else if (name == "Play") {
    ask({MediaRequest::play});
  } else if (name == "PlayPause") {
    ask({MediaRequest::playPause});
  } else if (name == "Seek") {
    gint64 offset = 0;
    g_variant_get(parameters, "(x)", &offset);
    // The offset is signed and relative, in microseconds: -5000000 asks for five seconds back. It
    // is passed on without comparing it with the song's length.
    ask({MediaRequest::seekBy, offset});
  } else if (name == "SetPosition") {
    const gchar* track = nullptr;
    gint64 position = 0;
    // The & borrows the path from parameters instead of copying it, so track must not be freed.
    g_variant_get(parameters, "(&ox)", &track, &position);
    // Meant for another song (one that has ended since): nothing, as MPRIS asks.
    if (server->state_.track != 0 && server->trackPath() == track && position >= 0 &&
        (server->state_.lengthUs < 0 || position <= server->state_.lengthUs)) {
      // With a length of 180000000, a position of 200000000 is dropped, while 180000000 itself
      // passes. A negative length means it is not known, and then any position from 0 up is
      // accepted.
      ask({MediaRequest::seekTo, position});
    }
  }
  // OpenUri and Raise: not offered (no track list, a window of its own), answered all the same.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// GDBus expects either a value or a set error, so a null from property() has to be turned into an
// error here.
GVariant* MprisServer::onGet(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                             const gchar* property, GError** error, gpointer self) {
  GVariant* value = static_cast<MprisServer*>(self)->property(interface, property);
  if (value == nullptr) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  return value;
}

gboolean MprisServer::onSet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                            GVariant* value, GError** error, gpointer self) {
  auto* server = static_cast<MprisServer*>(self);
  if (std::strcmp(property, "Volume") == 0) {
    // Reads of Volume keep giving the old value until the program passes the new one to show().
    server->requests_.push_back({MediaRequest::setVolume, 0, g_variant_get_double(value)});
    return TRUE;
  }
  if (std::strcmp(property, "Rate") == 0) return TRUE;  // only 1 is played; anything else is ignored
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s cannot be set", property);
  return FALSE;
}

// Used both for the published metadata and for checking SetPosition, so the two must keep sharing
// it. Track 7 gives /org/kalvora/track/7; track 0 stands for no song.
std::string MprisServer::trackPath() const {
  return state_.track == 0 ? "/org/mpris/MediaPlayer2/TrackList/NoTrack"
                           : "/org/kalvora/track/" + std::to_string(state_.track);
}

// Without a song the dictionary holds the track id alone. Details that are not known, such as a
// negative length or an empty artist, are left out rather than sent as blanks.
GVariant* MprisServer::metadata() const {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(trackPath().c_str()));
  if (state_.track != 0) {
    if (state_.lengthUs >= 0) g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(state_.lengthUs));
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(state_.title.c_str()));
    if (!state_.artist.empty()) {
      // The artist goes out as a list of one string, because xesam:artist is an array type.
      const gchar* artists[] = {state_.artist.c_str(), nullptr};
      g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists, 1));
    }
    if (!state_.album.empty()) g_variant_builder_add(&builder, "{sv}", "xesam:album", g_variant_new_string(state_.album.c_str()));
    std::error_code ignored;
    // g_filename_to_uri() accepts only absolute paths and gives null otherwise, in which case the
    // entry is left out.
    const std::filesystem::path absolute = std::filesystem::absolute(state_.path, ignored);
    if (gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr)) {
      g_variant_builder_add(&builder, "{sv}", "xesam:url", g_variant_new_string(uri));
      g_free(uri);
    }
  }
  return g_variant_builder_end(&builder);
}

// Serves both onGet() and emitChanged(), so a signal carries the same value a read would give.
// Null means the interface has no such property.
GVariant* MprisServer::property(const char* interface, const char* name) const {
  const std::string n = name;
  const bool song = state_.track != 0;
  if (std::strcmp(interface, rootInterface) == 0) {
    if (n == "CanQuit") return g_variant_new_boolean(TRUE);
    if (n == "CanRaise" || n == "HasTrackList") return g_variant_new_boolean(FALSE);
    if (n == "Identity") return g_variant_new_string("Kalvora");
    // The menu entry the desktop shows for the player (packaging/org.kalvora.kalvora.desktop).
    if (n == "DesktopEntry") return g_variant_new_string("org.kalvora.kalvora");
    if (n == "SupportedUriSchemes" || n == "SupportedMimeTypes") return g_variant_new_strv(nullptr, 0);
    return nullptr;
  }
  if (n == "PlaybackStatus") return g_variant_new_string(statusName(state_.status));
  if (n == "Rate" || n == "MinimumRate" || n == "MaximumRate") return g_variant_new_double(1.0);
  if (n == "Metadata") return metadata();
  if (n == "Volume") return g_variant_new_double(state_.volume);
  // Asked from the program at each read, since it moves all the time; show() does not signal it,
  // and jumps go through announceSeek().
  if (n == "Position") return g_variant_new_int64(song && positionUs_ ? positionUs_() : 0);
  if (n == "CanGoNext") return g_variant_new_boolean(state_.canGoNext);
  if (n == "CanGoPrevious") return g_variant_new_boolean(state_.canGoPrevious);
  if (n == "CanPlay" || n == "CanPause" || n == "CanSeek") return g_variant_new_boolean(song);
  if (n == "CanControl") return g_variant_new_boolean(TRUE);
  return nullptr;
}

// The state is stored even when not connected, so a later start() answers with it at once. It must
// also be stored before emitChanged(), which reads the values from state_.
void MprisServer::show(const MediaState& state) {
  const MediaState before = state_;
  state_ = state;
  if (connection_ == nullptr) return;
  std::vector<const char*> changed;
  if (state.status != before.status) changed.push_back("PlaybackStatus");
  if (state.volume != before.volume) changed.push_back("Volume");
  if (state.track != before.track || state.title != before.title || state.artist != before.artist ||
      state.album != before.album || state.path != before.path || state.lengthUs != before.lengthUs) {
    changed.push_back("Metadata");
  }
  if (state.canGoNext != before.canGoNext) changed.push_back("CanGoNext");
  if (state.canGoPrevious != before.canGoPrevious) changed.push_back("CanGoPrevious");
  // These three depend only on whether there is a song: going from track 0 to 3 signals them, from
  // 3 to 4 does not.
  if ((state.track != 0) != (before.track != 0)) {
    for (const char* name : {"CanPlay", "CanPause", "CanSeek"}) changed.push_back(name);
  }
  if (!changed.empty()) emitChanged(changed);
}

// Names must be ones property() knows for the player interface, as a null value cannot be added to
// the dictionary.
void MprisServer::emitChanged(const std::vector<const char*>& names) {
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  for (const char* name : names) g_variant_builder_add(&changed, "{sv}", name, property(playerInterface, name));
  // Stays empty, because each changed property is sent with its new value.
  GVariantBuilder invalidated;
  g_variant_builder_init(&invalidated, G_VARIANT_TYPE("as"));
  g_dbus_connection_emit_signal(connection_, nullptr, objectPath, "org.freedesktop.DBus.Properties",
                                "PropertiesChanged",
                                g_variant_new("(sa{sv}as)", playerInterface, &changed, &invalidated), nullptr);
}

// Takes the new absolute position, not the distance jumped.
void MprisServer::announceSeek(int64_t positionUs) {
  if (connection_ == nullptr) return;
  g_dbus_connection_emit_signal(connection_, nullptr, objectPath, playerInterface, "Seeked",
                                g_variant_new("(x)", static_cast<gint64>(positionUs)), nullptr);
}
