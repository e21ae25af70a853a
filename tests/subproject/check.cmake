# Builds Tulbenki as the subproject of a parent project and checks that it
# comes out as it does on its own: the engine, the game and the executable
# build, log call sites name their files relative to the subproject's root,
# and nothing is written into the parent's source folder.
#   cmake -DSOURCE=<tulbenki source> -DWORK=<scratch folder> -DGENERATOR=<g>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -P check.cmake
# The parent's folder is made afresh on every run; its build folder stays, so
# later runs build only what changed.
foreach(name SOURCE WORK GENERATOR C_COMPILER CXX_COMPILER)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "check.cmake needs -D${name}=...")
    endif()
endforeach()

set(parent ${WORK}/parent)
set(build ${WORK}/build)
file(REMOVE_RECURSE ${parent})
file(MAKE_DIRECTORY ${parent})
configure_file(${CMAKE_CURRENT_LIST_DIR}/parent.cmake ${parent}/CMakeLists.txt COPYONLY)
file(CREATE_LINK ${SOURCE} ${parent}/tulbenki SYMBOLIC RESULT linked)
if(NOT linked EQUAL 0)
    message(FATAL_ERROR "cannot link ${parent}/tulbenki to ${SOURCE}: ${linked}")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
endfunction()

# No optimisation and no debug information: the build is the check, not
# the code it makes.
run(${CMAKE_COMMAND} -S ${parent} -B ${build} -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=None
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DTULBENKI_BENCH=OFF)
run(${CMAKE_COMMAND} --build ${build} --target tulbenki --parallel 2)

if(EXISTS ${parent}/data)
    message(FATAL_ERROR "the subproject wrote ${parent}/data")
endif()
if(NOT EXISTS ${build}/tulbenki/tulbenki)
    message(FATAL_ERROR "the executable was not built")
endif()
file(STRINGS ${build}/tulbenki/libengine.a sites REGEX "resource\\.cpp:[0-9]+$")
set(elsewhere ${sites})
list(FILTER elsewhere EXCLUDE REGEX "^engine/io/resource\\.cpp:[0-9]+$")
if(NOT sites OR elsewhere)
    message(FATAL_ERROR "log call sites are not named relative to the subproject: ${sites}")
endif()
