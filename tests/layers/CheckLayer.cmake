# One refused include, run by CTest as a script (cmake -P). PLANT is compiled with the very command
# the build gave a source of ALLOWING, which must succeed, and with that of a source of REFUSING,
# which must fail, and fail on finding HEADER. A header of REFUSING's own, OWN_HEADER, must then
# compile with REFUSING's command, so that the refusal cannot come from a command that finds
# nothing at all.
#
#   cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json -DPLANT=<source> -DHEADER=<include>
#         -DREFUSING=<target> -DALLOWING=<target> -DOWN_HEADER=<include> -DWORK=<folder>
#         -P CheckLayer.cmake
cmake_minimum_required(VERSION 3.22)

foreach(var COMPILE_COMMANDS PLANT HEADER REFUSING ALLOWING OWN_HEADER WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayer.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# Sets `out_args` to the command that compiles `source` into `object` the way `target` compiles
# its sources, and `out_dir` to the folder it runs in.
function(command_for target source object out_args out_dir)
  foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    string(JSON file GET "${commands}" ${i} file)
    # The object is named after the target's folder. A generated source (the moc compilation) is
    # compiled alike, but one of the target's own sources reads better in a failure.
    if(NOT command MATCHES " -o ([^ ]*/)?CMakeFiles/${target}\\.dir/" OR file MATCHES "_autogen/")
      continue()
    endif()
    string(JSON directory GET "${commands}" ${i} directory)
    separate_arguments(args UNIX_COMMAND "${command}")
    set(result)
    set(next)
    set(source_found OFF)
    foreach(arg ${args})
      # The object and the make rule's name and file become the planted source's.
      if(next STREQUAL "object")
        list(APPEND result ${object})
      elseif(next STREQUAL "depfile")
        list(APPEND result ${object}.d)
      elseif(arg STREQUAL file)
        list(APPEND result ${source})
        set(source_found ON)
      else()
        list(APPEND result "${arg}")
      endif()
      set(next)
      if(arg STREQUAL "-o" OR arg STREQUAL "-MT")
        set(next object)
      elseif(arg STREQUAL "-MF")
        set(next depfile)
      endif()
    endforeach()
    if(NOT source_found)
      message(FATAL_ERROR "The command of ${file} does not name it as written: ${command}")
    endif()
    # What is checked is what the preprocessor finds; making the object would only take longer.
    list(APPEND result -fsyntax-only)
    set(${out_args} ${result} PARENT_SCOPE)
    set(${out_dir} ${directory} PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "${COMPILE_COMMANDS} compiles no source of ${target}")
endfunction()

# Compiles `source` as `target` does; sets `out_result` to the compiler's exit status and
# `out_text` to what it printed.
function(compile_as target source name out_result out_text)
  command_for(${target} ${source} ${WORK}/${name}.o args dir)
  execute_process(COMMAND ${args} WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(plant_name ${PLANT} NAME)

compile_as(${ALLOWING} ${PLANT} allowed result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR
    "${plant_name} should compile as ${ALLOWING} compiles, but does not (${result}):\n${text}")
endif()

compile_as(${REFUSING} ${PLANT} refused result text)
if(result EQUAL 0)
  message(FATAL_ERROR
    "${plant_name} compiles as ${REFUSING} compiles: ${REFUSING} can include ${HEADER}")
endif()
# GCC: "fatal error: widgets/Fonts.h: No such file or directory";
# Clang: "fatal error: 'widgets/Fonts.h' file not found".
string(REGEX REPLACE "[][.+*?^$()|\\\\]" "\\\\\\0" header_pattern "${HEADER}")
if(NOT text MATCHES "${header_pattern}: No such file or directory|'${header_pattern}' file not found")
  message(FATAL_ERROR
    "${plant_name} fails as ${REFUSING} compiles, but not for want of ${HEADER}:\n${text}")
endif()

file(WRITE ${WORK}/own.cpp "#include \"${OWN_HEADER}\"\n")
compile_as(${REFUSING} ${WORK}/own.cpp own result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR
    "${OWN_HEADER} should compile as ${REFUSING} compiles, but does not (${result}):\n${text}")
endif()

message(STATUS "${REFUSING} cannot include ${HEADER}; ${ALLOWING} can, and ${REFUSING} can "
  "include ${OWN_HEADER}.")
