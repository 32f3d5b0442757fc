list(APPEND SKYLATCH_BOARD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/board_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/press_touch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_card_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/select_card_info_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hand_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hand_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_hand_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_hand_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enterprise_sub_hand_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enterprise_hand_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ease_hand_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_camera_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hand_components.cpp)
