# The tools that run during a cross build (flaggen draws the flag pictures,
# iconpng scales the icons), built for the build machine with its own
# compiler and Qt: this project again, configured with VEXILO_TOOLS_ONLY
# in <build>/host-tools. Sets VEXILO_FLAGGEN and VEXILO_ICONPNG to their
# paths, which the custom commands run and depend on.
include(ExternalProject)

set(vexilo_host_dir ${CMAKE_BINARY_DIR}/host-tools)
set(VEXILO_FLAGGEN ${vexilo_host_dir}/tools/flaggen/flaggen)
set(VEXILO_ICONPNG ${vexilo_host_dir}/tools/iconpng/iconpng)

ExternalProject_Add(vexilo_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${vexilo_host_dir}
    # The build machine's own compiler and Qt: no toolchain file, nothing
    # of this build's cache.
    CMAKE_ARGS -DVEXILO_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_CXX_COMPILER=c++
        "-DCMAKE_PREFIX_PATH=/usr"
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${vexilo_host_dir} --target flaggen iconpng
    BUILD_BYPRODUCTS ${VEXILO_FLAGGEN} ${VEXILO_ICONPNG}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
)
