# Writes the man page from its template: the version, and the screens --screen opens as
# the screen map defines them, from the script runner (tapkeizer-script --screens).
# cmake -DTEMPLATE=tapkeizer.6 -DOUT=FILE -DSCREENS_PROGRAM=PATH -DPROJECT_VERSION=X -P write_man_page.cmake
execute_process(COMMAND ${SCREENS_PROGRAM} --screens OUTPUT_VARIABLE names RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR names STREQUAL "")
  message(FATAL_ERROR "${SCREENS_PROGRAM} --screens gave no screens")
endif()
string(REPLACE "\n" ";" names "${names}")
list(LENGTH names count)
math(EXPR before_last "${count} - 1")
# .BR a ", " b ", " c " or " d .
set(TK_MAN_SCREENS ".BR")
set(i 0)
foreach(name ${names})
  math(EXPR i "${i} + 1")
  if(i EQUAL count)
    string(APPEND TK_MAN_SCREENS " ${name} .")
  elseif(i EQUAL before_last)
    string(APPEND TK_MAN_SCREENS " ${name} \" or \"")
  else()
    string(APPEND TK_MAN_SCREENS " ${name} \", \"")
  endif()
endforeach()
configure_file(${TEMPLATE} ${OUT} @ONLY)
