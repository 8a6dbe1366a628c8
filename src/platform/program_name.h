#pragma once
// The name that begins the program's lines on the terminal, so that a line says which program
// wrote it: "kalvora" unless the entry names the executable that runs ("kalvora-recorder").
#include <string>

const char* programName();
void setProgramName(const std::string& name);
