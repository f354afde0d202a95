# Include roots that keep the layers apart. Every target sees the repository through a folder
# of its own in the build tree that holds links to just the top folders it may include, so
# "engine/...", "game/..." and "apps/..." keep their spellings while an include the wrong way
# (the engine reaching into the game, the core into the engine, the board into the screens)
# does not resolve and the build stops there.
#
#   tw_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
#
# A folder is a path below the repository root ("engine", "game/core"). Dependents see a
# PUBLIC root too; the layers are arranged so that what a layer may include, every layer
# above it may include as well.
function(tw_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # Links from an earlier configure that this one no longer wants are dropped one by one
  # (never a recursive delete here: the links lead into the sources).
  file(GLOB_RECURSE old_links LIST_DIRECTORIES true ${root}/*)
  foreach(link ${old_links})
    if(IS_SYMLINK ${link})
      file(RELATIVE_PATH rel ${root} ${link})
      if(NOT rel IN_LIST ARGN)
        file(REMOVE ${link})
      endif()
    endif()
  endforeach()
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "tw_include_root(${target}): no folder ${folder}")
    endif()
    set(link ${root}/${folder})
    if(IS_DIRECTORY ${link} AND NOT IS_SYMLINK ${link})
      # Once the parent of finer links (game/ holding game/core), now wanted whole: its
      # links are gone above, so only empty folders are left to clear.
      file(GLOB_RECURSE inner LIST_DIRECTORIES true ${link}/*)
      foreach(entry ${inner})
        if(IS_SYMLINK ${entry})
          message(FATAL_ERROR "tw_include_root(${target}): ${entry} is in the way")
        endif()
      endforeach()
      file(REMOVE_RECURSE ${link})
    endif()
    if(NOT IS_SYMLINK ${link})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
