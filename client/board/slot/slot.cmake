list(APPEND SKYLATCH_BOARD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/slot_dummy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/element_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ease_slot_card_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_select_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_warning_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_tooltip_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buff_icon_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_effect_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_components.cpp)
