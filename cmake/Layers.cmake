# The logic's layers: core <- playlist <- playback <- form, each a static library that links
# only the layers below it and the platform: core only the values that cross the platform's
# services (velquist_platform_types), the layers above it the services too
# (velquist_platform_api).
#
# Every header is included by its path from the top of the source tree ("core/paths.h"), so
# the top of the tree as an include folder would let any layer reach any other. Instead each
# layer gets an include folder of its own in the build tree that holds one link, to its own
# folder of the sources: a layer's sources then find exactly the headers of itself and of
# the layers it links, and an include that points up fails to compile.

set(VELQUIST_LAYER_INCLUDES ${PROJECT_BINARY_DIR}/layer_includes)

# velquist_add_layer(<target> <folder> <sources>...): a layer made of <folder>'s sources,
# whose headers its users include as "<folder>/<header>".
function(velquist_add_layer target folder)
  add_library(${target} STATIC ${ARGN})
  set(view ${VELQUIST_LAYER_INCLUDES}/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${view})
endfunction()
