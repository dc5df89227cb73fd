# Writes a C++ source that holds the shipped camera parameter files, so the game keeps its tuned view when it is
# started without its data folder. Run as: cmake -DROOT=<data folder> -DOUT=<file.cpp> -P pack_texts.cmake
file(GLOB_RECURSE texts RELATIVE ${ROOT} ${ROOT}/Config/*.json)
list(SORT texts)
set(body "")
set(index "")
set(n 0)
foreach(rel ${texts})
  file(READ ${ROOT}/${rel} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "\\.json$" "" key "${rel}")
  string(APPEND body "const unsigned char kText${n}[] = {${bytes}};\n")
  string(APPEND index "    {\"${key}\", std::string_view(reinterpret_cast<const char*>(kText${n}), sizeof(kText${n}))},\n")
  math(EXPR n "${n} + 1")
endforeach()
set(source "// Made by the build from the data folder's parameter files; edit those, not this.
#include \"camera_input/config/config.h\"

namespace bay {
namespace {
${body}
}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& TextAssets::BuiltIn() {
  static const std::vector<std::pair<std::string_view, std::string_view>> texts = {
${index}  };
  return texts;
}

}  // namespace bay
")
# Rewrite only on a change, so an unchanged data folder does not rebuild the game library.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUT} "${source}")
