# Command-line generator for the logo and the sample bank's exhibit pictures.
add_executable(make_pictures ${CMAKE_CURRENT_LIST_DIR}/make_pictures.cpp)
target_link_libraries(make_pictures PRIVATE Qt6::Gui)
# A build tool, so it stays out of the program folder.
set_target_properties(make_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
