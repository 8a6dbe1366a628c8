#include "platform/sdl/gtk_dialogs.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/program_name.h"
#include "platform/sdl/file_filter.h"
#include "platform/sdl/termination_signals.h"

namespace {

bool terminationRequested = false;

bool gtkReady() {
  static const bool ready = [] {
    // The program's own number formatting stays in the C locale.
    gtk_disable_setlocale();
    if (gtk_init_check(nullptr, nullptr)) return true;
    std::fprintf(stderr, "%s: dialogs cannot be shown (GTK has no display); taking them as cancelled\n", programName());
    return false;
  }();
  return ready;
}

// GTK insists on UTF-8; a path or text that is not is shown with its bad bytes replaced.
std::string validUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

std::string currentFolder() {
  gchar* folder = g_get_current_dir();
  std::string result(folder);
  g_free(folder);
  return result;
}

// Keeps a dialog in front of the program's window, as a dialog of that window.
class ParentLink {
 public:
  ParentLink(GtkWidget* dialog, unsigned long parentWindow) {
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_widget_realize(dialog);
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(dialog);
    if (parentWindow != 0 && GDK_IS_X11_DISPLAY(display)) {
      parent_ = gdk_x11_window_foreign_new_for_display(display, parentWindow);
      if (parent_ != nullptr) gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent_);
    }
#else
    (void)parentWindow;
#endif
  }
  ~ParentLink() {
    if (parent_ != nullptr) g_object_unref(parent_);
  }
  ParentLink(const ParentLink&) = delete;
  ParentLink& operator=(const ParentLink&) = delete;

 private:
  GdkWindow* parent_ = nullptr;
};

// While a dialog runs, the program's own handling of SIGTERM and SIGINT (a close request, looked
// at only once the program is back at its window) would wait for the user's answer. The dialog is
// closed at once instead, and the caller makes it a close request. The program's handlers are put back
// afterwards. A signal that came before (even one not yet looked at) keeps the dialog from
// running at all: GLib's handlers are in place before that is asked, so none falls in between.
class CloseOnTermination {
 public:
  explicit CloseOnTermination(GtkWidget* dialog) : dialog_(dialog) {
    for (int i = 0; i < count; ++i) {
      sigaction(signals[i], nullptr, &previous_[i]);
      sources_[i] = g_unix_signal_add(signals[i], &CloseOnTermination::received, this);
    }
    if (terminationSignalCount() > 0) terminationRequested = true;
  }
  // False when the program was told to end before the dialog could run.
  bool mayRun() const { return !terminationRequested; }
  ~CloseOnTermination() {
    for (int i = 0; i < count; ++i) {
      g_source_remove(sources_[i]);
      sigaction(signals[i], &previous_[i], nullptr);
    }
  }
  CloseOnTermination(const CloseOnTermination&) = delete;
  CloseOnTermination& operator=(const CloseOnTermination&) = delete;

 private:
  static constexpr int count = 2;
  static constexpr int signals[count] = {SIGTERM, SIGINT};

  static gboolean received(gpointer self) {
    terminationRequested = true;
    gtk_dialog_response(GTK_DIALOG(static_cast<CloseOnTermination*>(self)->dialog_), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_CONTINUE;
  }

  GtkWidget* dialog_;
  struct sigaction previous_[count];
  guint sources_[count];
};

// Destroys the dialog and lets GTK take it off the screen before the program goes on.
void dismiss(GtkWidget* dialog) {
  gtk_widget_hide(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace

std::string gtkRequestFile(const std::string& title, const std::string& filter, bool save,
                           const std::string& initialPath, unsigned long parentWindow) {
  if (!gtkReady()) return "";
  GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(validUtf8(title).c_str(), nullptr, action, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open",
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);

  for (const FileFilterGroup& group : parseFileFilter(filter)) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, validUtf8(group.name).c_str());
    for (const std::string& pattern : group.patterns) gtk_file_filter_add_pattern(f, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, f);  // the chooser takes the filter
  }

  DialogStart start = dialogStartFor(initialPath, currentFolder());
  if (!start.folder.empty()) {
    std::string full = start.folder + (start.folder.back() == '/' ? "" : "/") + start.name;
    if (!start.name.empty() && (save || g_file_test(full.c_str(), G_FILE_TEST_IS_REGULAR))) {
      if (save) {
        gtk_file_chooser_set_current_folder(chooser, start.folder.c_str());
        gtk_file_chooser_set_current_name(chooser, validUtf8(start.name).c_str());
      } else {
        gtk_file_chooser_set_filename(chooser, full.c_str());
      }
    } else if (g_file_test(start.folder.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, start.folder.c_str());
    }
  }

  ParentLink link(dialog, parentWindow);
  std::string chosen;
  {
    CloseOnTermination closer(dialog);
    while (closer.mayRun() && gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      gchar* name = gtk_file_chooser_get_filename(chooser);
      std::string path = name != nullptr ? name : "";
      g_free(name);
      // A name typed into the location bar may not exist; an open dialog only takes a real file.
      if (!path.empty() && (save || g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR))) {
        chosen = path;
        break;
      }
    }
  }
  dismiss(dialog);
  return chosen;
}

void gtkNotify(const std::string& caption, const std::string& text, bool serious,
               unsigned long parentWindow) {
  if (!gtkReady()) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  // The text is shown as it is ("%s"), never read as markup or a format.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL,
                                             serious ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", validUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), validUtf8(caption).c_str());
  // GTK 3 no longer shows the message type's icon by itself; the box is meant to carry one.
  GtkWidget* icon = gtk_image_new_from_icon_name(serious ? "dialog-warning" : "dialog-information",
                                                 GTK_ICON_SIZE_DIALOG);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_show(icon);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  ParentLink link(dialog, parentWindow);
  {
    CloseOnTermination closer(dialog);
    if (closer.mayRun()) gtk_dialog_run(GTK_DIALOG(dialog));
  }
  dismiss(dialog);
}

bool gtkTerminationRequested() { return terminationRequested; }
