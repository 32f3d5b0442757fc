list(APPEND SKYLATCH_MATCH_VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/asset_bar_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ease_credit_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/in_game_slider_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core_notice_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_point_reactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/match_view_components.cpp)
