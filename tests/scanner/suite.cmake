tolva_test_use_failing_allocator(${target})
