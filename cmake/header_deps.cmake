# The two header-only libraries, each as an interface target on a folder that holds
# only its headers. The system's whole include folder is never put on the path, so the
# same targets work for the host compiler and for Emscripten's.
set(TK_HEADER_DEPS ${CMAKE_BINARY_DIR}/header-deps)

find_path(TK_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
find_path(TK_SIMPLEINI_DIR SimpleIni.h PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT TK_NLOHMANN_DIR OR NOT TK_SIMPLEINI_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp and SimpleIni.h are needed (scripts/setup.sh installs them)")
endif()

file(MAKE_DIRECTORY ${TK_HEADER_DEPS}/json ${TK_HEADER_DEPS}/simpleini)
file(COPY ${TK_NLOHMANN_DIR}/nlohmann DESTINATION ${TK_HEADER_DEPS}/json)
file(COPY ${TK_SIMPLEINI_DIR}/SimpleIni.h DESTINATION ${TK_HEADER_DEPS}/simpleini)

add_library(tk_json INTERFACE)
target_include_directories(tk_json SYSTEM INTERFACE ${TK_HEADER_DEPS}/json)

# Without SI_NO_CONVERSION SimpleIni wants its conversion library; with it, it is
# header only. Debian's copy keeps its template bodies behind SI_IMPLEMENTATION, for the
# library it ships beside it, which a browser build cannot link.
add_library(tk_simpleini INTERFACE)
target_include_directories(tk_simpleini SYSTEM INTERFACE ${TK_HEADER_DEPS}/simpleini)
target_compile_definitions(tk_simpleini INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)
