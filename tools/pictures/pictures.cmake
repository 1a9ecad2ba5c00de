# Pictures carried by the program as ready-to-draw pixels (tools/pictures/pixel_blob.h).

# The pictures are packed with LZ4 (liblz4-dev), by the generators and unpacked by the program.
if(NOT TARGET PkgConfig::KEYROVA_LZ4)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KEYROVA_LZ4 REQUIRED IMPORTED_TARGET GLOBAL liblz4)
endif()

set(KEYROVA_PIXEL_BLOB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pixel_blob.cpp ${CMAKE_CURRENT_LIST_DIR}/pixel_blob.h)

# The files a generator writes for the set `set` into `folder`, in `out_var`: the pixels, the
# assembler file that includes them and the table.
function(keyrova_pixel_blob_outputs set folder out_var)
  set(${out_var} ${folder}/${set}.pixels ${folder}/${set}_pixels.S ${folder}/${set}_table.cpp
    PARENT_SCOPE)
endfunction()

# Adds a set's generated assembler file and table to `target`. The assembler does not report
# the file it includes, so its object is made to depend on the pixels explicitly.
function(keyrova_add_pixel_blob target set folder)
  target_sources(${target} PRIVATE ${folder}/${set}_pixels.S ${folder}/${set}_table.cpp)
  set_source_files_properties(${folder}/${set}_pixels.S PROPERTIES
    GENERATED TRUE OBJECT_DEPENDS ${folder}/${set}.pixels)
  set_source_files_properties(${folder}/${set}_table.cpp PROPERTIES GENERATED TRUE)
endfunction()
