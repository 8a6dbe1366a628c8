/*
 * Forwards both dialogs to the installed backend, adding the application's title as caption to
 * message boxes.
 */
#include "platform/dialogs.h"

#include "platform/backend.h"
#include "platform/window.h"

std::string requestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initialPath) {
  return backend().requestFile(title, filter, save, initialPath);
}

void notify(const std::string& text, bool serious) { backend().notify(appTitle(), text, serious); }
