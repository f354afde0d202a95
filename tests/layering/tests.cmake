# The layers as the build keeps them: each row compiles one include with a library's own
# include folders. A wrong-way include must not resolve; a right-way one must.
set(tw_layering_cases
  # library           header                          expected
  "tw_core            engine/base/Log.h               refused"
  "tw_core            game/level/LevelTypes.h         refused"
  "tw_core            game/core/Slide.h               found"
  "tw_engine          game/screens/GameTypes.h            refused"
  "tw_engine          game/core/Board.h               refused"
  "tw_engine          engine/base/Log.h               found"
  "tw_game_level      game/screens/GameLayer.h        refused"
  "tw_game_level      game/services/XRDataUser.h      refused"
  "tw_game_level      game/level/LevelTypes.h         found"
  "tw_game_services   game/screens/BRIXLayerBase.h        refused"
  "tw_game_services   game/level/LevelTypes.h         refused"
  "tw_game_services   game/services/XRDataUser.h      found"
  "tw_game_board      game/screens/GameLayer.h        refused"
  "tw_game_board      game/screens/BRIXLayerBase.h        refused"
  "tw_game_board      game/board/TileMatrix.h         found"
  "tw_game_host       game/screens/GameLayer.h        refused"
  "tw_game_host       game/app/BRIXBaseScene.h        refused"
  "tw_game_host       game/services/XRGameEvCenter.h  found"
  "tw_game_screens    game/app/BRIXBaseScene.h        refused"
  "tw_game_screens    game/app/GameStateDump.h        refused"
  "tw_game_screens    game/host/AdLayer.h             found"
  "tw_game_screens    game/screens/BRIXLayerBase.h    found"
  "tw_game            game/screens/BRIXLayerBase.h    found"
)
if(TARGET tw_levels)
  list(APPEND tw_layering_cases
    "tw_levels          engine/base/Ref.h               refused"
    "tw_levels          game/board/TileMatrix.h         refused"
    "tw_levels          game/core/TrackRules.h          found")
endif()
foreach(row ${tw_layering_cases})
  string(REGEX REPLACE " +" ";" fields "${row}")
  list(GET fields 0 lib)
  list(GET fields 1 header)
  list(GET fields 2 expect)
  add_test(NAME layering.${lib}.${expect}.${header}
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>,|>"
      -DHEADER=${header} -DEXPECT=${expect} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layering/${lib}
      -P ${CMAKE_CURRENT_LIST_DIR}/probe_include.cmake)
endforeach()
