# One refused include, run by CTest as a script (cmake -P). PLANT is run through the preprocessor
# with the very command the build compiles a source of ALLOWING with, which must find every header,
# and with that of a source of REFUSING, which must fail, and fail on finding HEADER. A header of
# REFUSING's own, OWN_HEADER, must then be found with REFUSING's command, so that the refusal cannot
# come from a command that finds nothing at all. Whether an include is found is the preprocessor's
# answer, in the same words as a full compile's; parsing the headers too would only take longer.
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

# Sets `out_args` to the command that preprocesses `source` into `output` the way `target`
# compiles its sources, and `out_dir` to the folder it runs in.
function(command_for target source output out_args out_dir)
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
        list(APPEND result ${output})
      elseif(next STREQUAL "depfile")
        list(APPEND result ${output}.d)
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
    list(APPEND result -E)
    set(${out_args} ${result} PARENT_SCOPE)
    set(${out_dir} ${directory} PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "${COMPILE_COMMANDS} compiles no source of ${target}")
endfunction()

# Preprocesses `source` as `target` compiles; sets `out_result` to the compiler's exit status and
# `out_text` to what it printed.
function(preprocess_as target source name out_result out_text)
  command_for(${target} ${source} ${WORK}/${name}.ii args dir)
  execute_process(COMMAND ${args} WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(plant_name ${PLANT} NAME)

preprocess_as(${ALLOWING} ${PLANT} allowed result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR
    "${ALLOWING} should find the headers of ${plant_name}, but does not (${result}):\n${text}")
endif()

preprocess_as(${REFUSING} ${PLANT} refused result text)
if(result EQUAL 0)
  message(FATAL_ERROR
    "${REFUSING} finds the headers of ${plant_name}: it can include ${HEADER}")
endif()
# GCC: "fatal error: widgets/Fonts.h: No such file or directory";
# Clang: "fatal error: 'widgets/Fonts.h' file not found".
string(REGEX REPLACE "[][.+*?^$()|\\\\]" "\\\\\\0" header_pattern "${HEADER}")
if(NOT text MATCHES "${header_pattern}: No such file or directory|'${header_pattern}' file not found")
  message(FATAL_ERROR
    "${plant_name} fails as ${REFUSING} compiles, but not for want of ${HEADER}:\n${text}")
endif()

file(WRITE ${WORK}/own.cpp "#include \"${OWN_HEADER}\"\n")
preprocess_as(${REFUSING} ${WORK}/own.cpp own result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR
    "${REFUSING} should find ${OWN_HEADER}, but does not (${result}):\n${text}")
endif()

message(STATUS "${REFUSING} cannot include ${HEADER}; ${ALLOWING} can, and ${REFUSING} can "
  "include ${OWN_HEADER}.")
