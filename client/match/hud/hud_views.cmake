list(APPEND SKYLATCH_MATCH_VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/asset_bar_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ease_credit_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core_notice_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_point_reactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_view_components.cpp)
# The widgets' labels (StringMetaComponent) live in client_data_ui; linked once the library exists.
cmake_language(DEFER CALL target_link_libraries skylatch_match_views PUBLIC client_data_ui)
