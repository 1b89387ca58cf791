# The Debian package: `cpack -G DEB` in the build folder makes
# velorn_1.0_<arch>.deb from what `cmake --install` puts in place.
set(CPACK_PACKAGE_NAME velorn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(CPACK_PACKAGE_VENDOR "The Velorn project")
set(CPACK_PACKAGE_CONTACT "The Velorn project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shortest paths in a weighted undirected graph")
set(CPACK_PACKAGE_DESCRIPTION
    "Velorn finds shortest paths in a weighted, undirected graph of 2 to 9999\n\
vertices: weights typed into a table or a random graph, then the distances\n\
from one start vertex or between all pairs of vertices.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries the program links come from dpkg-shlibdeps; Qt's platform
# plugins (loaded at run time) and the fonts the window is laid out for
# have to be named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, zlib1g")
include(CPack)
