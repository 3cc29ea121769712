# The layers of src/ and what each may include. Every source includes with a path rooted at src/
# ("movie/Movie.h", "widgets/Fonts.h"), so src/ as an include folder would let any layer reach
# any other. Instead each layer's target gets a folder in the build tree holding links to just its
# own folders of src/, and sees a lower layer only through linking it: an include that reaches
# upwards names no file and fails to compile.
#
#   core      every folder of src/ but those below; standard C++ only
#   cli       core
#   widgets   core and Qt
#   dialogs   widgets
#   app       dialogs

set(PADLOOM_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

# The folders of src/ that are not the core's.
set(PADLOOM_NONCORE_FOLDERS app cli dialogs widgets)

# Every other folder of src/ is the core's; a new one joins it at the next build, which sees the
# folder list change and configures again.
file(GLOB padloom_src_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*)
set(PADLOOM_CORE_FOLDERS)
foreach(entry ${padloom_src_entries})
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${entry} AND NOT entry IN_LIST PADLOOM_NONCORE_FOLDERS)
    list(APPEND PADLOOM_CORE_FOLDERS ${entry})
  endif()
endforeach()
list(SORT PADLOOM_CORE_FOLDERS)

# The sources below each folder named, as `out`, found again whenever a file comes or goes.
function(padloom_layer_sources out)
  set(globs)
  foreach(folder ${ARGN})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Gives `target` (one layer) the include folder that exposes exactly the folders of src/ named
# after it, public so that the layers above see them too. The folder is made to hold those links
# and nothing else, so that a folder gone from src/ or moved to another layer leaves no link.
function(padloom_layer_includes target)
  set(root ${PADLOOM_LAYER_ROOT}/${target})
  file(MAKE_DIRECTORY ${root})
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(entry ${present})
    if(NOT entry IN_LIST ARGN)
      # A link is removed as a link: what it points to stays.
      file(REMOVE ${root}/${entry})
    endif()
  endforeach()
  foreach(folder ${ARGN})
    set(source ${PROJECT_SOURCE_DIR}/src/${folder})
    set(link ${root}/${folder})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points_to)
      if(points_to STREQUAL source)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${source} ${link} SYMBOLIC RESULT failed)
    if(failed)
      message(FATAL_ERROR "Cannot link ${link} to ${source} (${failed}): each layer's include "
        "folder is made of symbolic links.")
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
