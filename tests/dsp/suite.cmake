# The converter's inner products are internal to the library: the suite
# compiles them in to check every variant, not only the one this processor picks.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/dsp/ZCOnTheFlySRCKernels.cpp)
