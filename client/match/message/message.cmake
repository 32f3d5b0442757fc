list(APPEND SKYLATCH_MATCH_VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/in_game_system_msg_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_run_msg_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ingame_floating_msg_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_dialogue_message_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_msg_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emoticon_hand_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_anim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ingame_result_view.cpp)
