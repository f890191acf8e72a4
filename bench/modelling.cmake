# Points per second of the stretch and spherify deformers on a 1,000,000-vertex mesh; one program
# per module, as their module statics must not meet.
add_bench(modelling_stretch SOURCES ${CMAKE_CURRENT_LIST_DIR}/modelling_stretch.cpp LIBS stretch_code host_app)
add_bench(modelling_spherify SOURCES ${CMAKE_CURRENT_LIST_DIR}/modelling_spherify.cpp LIBS spherify_code host_app)
