tolva_test_use_modules(${target})
# Nothing keeps the library, or a plug-in built like the test one, loaded
# after its last dlclose.
add_test(NAME library.UnloadableModules
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/check_exports.py --unloadable
        $<TARGET_FILE:TolvaLib> $<TARGET_FILE:tolva_test_unload_plugin> $<TARGET_FILE:tolva_test_rsrc_module>)
set_tests_properties(library.UnloadableModules PROPERTIES LABELS library)
