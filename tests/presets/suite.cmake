# Allocation sweeps over block and preset copies.
tolva_test_use_failing_allocator(${target})

# Golden preset files.
target_compile_definitions(${target} PRIVATE TOLVA_PRESET_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/presets/data")

# The suite once more under a decimal-comma locale: preset number texts must not change.
tolva_test_decimal_comma_run(${target} presets Preset*Format*:PresetFiles*)

# The module with factory and internal presets (tests/support/modules.cmake).
add_dependencies(${target} tolva_presets_internal_module)
target_compile_definitions(${target} PRIVATE
    TOLVA_PRESETS_INTERNAL_MODULE="$<TARGET_FILE:tolva_presets_internal_module>")
