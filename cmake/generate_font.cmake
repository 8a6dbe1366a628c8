# The built-in 8 x 16 font is converted from Debian's console font when the program is built.
set(KALVORA_CONSOLE_FONT /usr/share/consolefonts/Lat15-VGA16.psf.gz CACHE FILEPATH
  "PSF1 8x16 console font the built-in bitmap font is made from")
if(NOT EXISTS ${KALVORA_CONSOLE_FONT})
  message(FATAL_ERROR "${KALVORA_CONSOLE_FONT} is missing: install console-setup-linux")
endif()
find_package(ZLIB REQUIRED)

add_executable(psf_to_cpp ${CMAKE_SOURCE_DIR}/tools/font/psf_to_cpp.cpp)
target_link_libraries(psf_to_cpp PRIVATE ZLIB::ZLIB)
set_target_properties(psf_to_cpp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(console_font_cpp ${CMAKE_BINARY_DIR}/generated/console_font.cpp)
add_custom_command(
  OUTPUT ${console_font_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND psf_to_cpp ${KALVORA_CONSOLE_FONT} ${console_font_cpp}
  DEPENDS psf_to_cpp ${KALVORA_CONSOLE_FONT}
  COMMENT "Converting the console font"
  VERBATIM)
list(APPEND KALVORA_GENERATED_SOURCES ${console_font_cpp})
# The library that compiles it lives in another folder, where this rule is not seen: it waits
# for this target instead.
add_custom_target(kalvora_console_font DEPENDS ${console_font_cpp})
list(APPEND KALVORA_GENERATED_TARGETS kalvora_console_font)
