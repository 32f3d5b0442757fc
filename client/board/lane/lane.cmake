list(APPEND SKYLATCH_BOARD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/field_line_object_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_line_ui_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_event_line_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_object_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_dummy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enterprise_field_dummy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_field_dummy.cpp)
