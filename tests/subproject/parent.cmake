# A parent project that takes Tulbenki in with add_subdirectory, as a game or
# tool embedding it would. check.cmake copies this file as the CMakeLists.txt
# of a fresh folder next to a link "tulbenki" to the source tree. It fails at
# configure time when a target of the subproject has no sources or does not
# take its headers from the subproject's own tree.
cmake_minimum_required(VERSION 3.18)
project(parent LANGUAGES C CXX)

add_subdirectory(tulbenki)

set(subproject ${CMAKE_CURRENT_SOURCE_DIR}/tulbenki)
foreach(target engine game tulbenki)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
        message(FATAL_ERROR "${target} has no sources")
    endif()
    foreach(source ${sources})
        if(NOT source MATCHES "^${subproject}/" OR NOT EXISTS ${source})
            message(FATAL_ERROR "${target} takes ${source} from outside the subproject")
        endif()
    endforeach()
endforeach()
get_target_property(includes engine INTERFACE_INCLUDE_DIRECTORIES)
if(NOT ${subproject} IN_LIST includes)
    message(FATAL_ERROR "engine does not include ${subproject}: ${includes}")
endif()
