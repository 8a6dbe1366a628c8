/*
 * Reads the bytes under the size cap, then parses them; a failure in either step becomes a fault
 * with its reason.
 */
#include "schedule/script_file.h"

#include "files/regular_file.h"

ScriptFile readScriptFile(const std::string& path) {
  ScriptFile script;
  WholeFile file = readRegularFile(path, maxScriptBytes);
  if (file.fault != WholeFile::Fault::none) {
    script.fault = ScriptFile::Fault::cannotOpen;
    script.why = std::move(file.why);
  } else if (!parseBeatScript(file.bytes, script.schedule)) {
    script.fault = ScriptFile::Fault::endsInsideBlock;
    // Drops whatever the parser may have stored before failing, so a fault always comes with an
    // empty schedule.
    script.schedule.clear();
    script.why = "it ends inside a block";
  }
  return script;
}
