# The skill registry and every skill family; part of the rules model's library.
target_sources(client_rules PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/skill_base_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skill_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skill_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_skill_treasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_skill_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_skill_trap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_skill_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_skill_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keep_event_skill_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_skill_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creature_skill_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/element_skill_model.cpp)
