# The font table (assets/fonts.json) is built into the core as C++ source: each role's
# face file, family and size, and the fallback faces of the other scripts, as constant
# tables for src/typeset/font_roles.cpp and font_fallbacks.cpp. The browser build's
# staging reads the same file for the fonts it ships, so both front ends take the one
# list. A file that is not what is expected stops the configuration here; a role or a
# face the game does not know stops the compiler.
function(tk_json_get out text)
  string(JSON value ERROR_VARIABLE err GET "${text}" ${ARGN})
  if(err)
    message(FATAL_ERROR "assets/fonts.json: ${err}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The names of the members of the object at the path given after text, in the file's
# order; none is an error.
function(tk_json_members out text)
  string(JSON count ERROR_VARIABLE err LENGTH "${text}" ${ARGN})
  if(err OR count EQUAL 0)
    message(FATAL_ERROR "assets/fonts.json lists nothing under ${ARGN}: ${err}")
  endif()
  set(names "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${text}" ${ARGN} ${i})
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Each member of the object at the path given after text as the variable prefix_member.
function(tk_json_object prefix text)
  tk_json_members(names "${text}" ${ARGN})
  foreach(name ${names})
    tk_json_get(value "${text}" ${ARGN} ${name})
    set(${prefix}_${name} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# Writes font_roles.inc and font_fallbacks.inc, the rows of the two tables, into out.
function(tk_generate_fonts json out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  file(READ ${json} text)
  set(roles "")
  tk_json_members(names "${text}" roles)
  foreach(name ${names})
    tk_json_object(role "${text}" roles ${name})
    tk_json_object(face "${text}" faces ${role_face})
    string(APPEND roles "    {FontRole::${name}, \"${face_file}\", \"${face_family}\", ${role_size}},\n")
  endforeach()
  set(fallbacks "")
  tk_json_members(names "${text}" fallbacks)
  foreach(name ${names})
    tk_json_object(face "${text}" fallbacks ${name})
    # A JSON true comes as ON.
    if(face_colour)
      set(face_colour true)
    else()
      set(face_colour false)
    endif()
    string(APPEND fallbacks
           "    {Face::${name}, \"${face_file}\", \"${face_family}\", ${face_collectionIndex}, ${face_colour}},\n")
  endforeach()
  # Written only when they changed, so a reconfigure rebuilds nothing needlessly.
  foreach(part roles fallbacks)
    file(WRITE ${out}/font_${part}.inc.new "// Generated from assets/fonts.json at configure time.\n${${part}}")
    configure_file(${out}/font_${part}.inc.new ${out}/font_${part}.inc COPYONLY)
  endforeach()
endfunction()
