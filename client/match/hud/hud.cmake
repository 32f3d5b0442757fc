list(APPEND SKYLATCH_MATCH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/castle_card_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hud_castle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hud_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_ui_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_ui_top_view.cpp)
