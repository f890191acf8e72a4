# add_module_resources(<target> <file.rc>)
#
# Compiles the module's .rc file at build time into a C++ source added to <target>. The source
# registers the resources under the HINSTANCE of whatever the target's objects are linked into.
# The compile reruns when the .rc file, a file it includes or a file it embeds changes; an error
# in them stops the build with the file and line.
function(add_module_resources target rc_file)
  get_filename_component(rc_path ${rc_file} ABSOLUTE)
  get_filename_component(rc_name ${rc_file} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_rc.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND platform_rc ${rc_path} -o ${out} -d ${out}.d -I ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS platform_rc ${rc_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${rc_file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
