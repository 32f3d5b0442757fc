list(APPEND SKYLATCH_BOARD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/field_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_presenter_loads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_battle_ground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_presenter_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_presenter_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_field_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enterprise_field_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_components.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_glue.cpp)
