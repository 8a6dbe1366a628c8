/*
 * Swaps a script path's ending: "a/b.script" gives "a/b.ogg".
 */
#include "app/load_steps.h"

#include "app/utf8_text.h"

std::string musicPathForScript(const std::string& scriptPath) {
  return dropLastCharacters(scriptPath, 7) + ".ogg";
}
