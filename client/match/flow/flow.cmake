list(APPEND SKYLATCH_MATCH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/account_match_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action_card_use_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action_use_card_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_game_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_game_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_rpc_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_bindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_components.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_state_digest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/presenter_receiver_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_ingame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skylatch_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skylatch_receivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skylatch_run_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/training_ai_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/training_presenter.cpp)
