# engine_widgets: pointer input dispatch, interactive widgets and layouts, animation and
# particles, templates and built-in resources. Included by platform/engine/CMakeLists.txt.
skylatch_library(engine_widgets
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/input/pointer_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/text_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/ui_util.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/selectable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/toggle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/slider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/scroll_rect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/reorderable_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/input_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets/widget_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/particle_effect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anim/anim_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/templates/property_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/templates/component_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/templates/template.cpp
    ${CMAKE_CURRENT_LIST_DIR}/templates/resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/templates/builtin_components.cpp
  PUBLIC_LIBS engine dep_json skylatch_prefs)
