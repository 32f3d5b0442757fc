list(APPEND SKYLATCH_MATCH_VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/battle_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creature_battle_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_cam_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_in_game_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_in_game_view_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/avatar_view_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cover_2d_view.cpp)
