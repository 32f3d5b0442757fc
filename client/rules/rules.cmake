# The match rules model (its records and constants are client_data_records).
skylatch_library(client_rules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/const_match.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_mana.cpp
    ${CMAKE_CURRENT_LIST_DIR}/match_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_timers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action_timer_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cooltime_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action_card_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enterprise_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/in_game_msg_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skylatch_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/match_receivers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_over.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/buff_container_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/slot_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/avatar_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/field_line_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/battle_field_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/battle_field_run.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board/runner_slot_model.cpp
  PUBLIC_LIBS client_data_records skylatch_rx skylatch_task engine_core skylatch_log)
include(${CMAKE_CURRENT_LIST_DIR}/skills/skills.cmake)
