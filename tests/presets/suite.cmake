# Allocation sweeps over block and preset copies.
tolva_test_use_failing_allocator(${target})

# Golden preset files.
target_compile_definitions(${target} PRIVATE TOLVA_PRESET_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/presets/data")
