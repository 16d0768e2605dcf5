tolva_test_use_modules(${target})
tolva_test_use_failing_allocator(${target})
