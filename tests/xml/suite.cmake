# The failing global operator new of the graphic-stream tests, shared rather
# than written again.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphicstream/FailingAllocation.cpp)
