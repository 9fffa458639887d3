# Installation layout and the Debian package.
#
#   PREFIX/bin/orvane
#   PREFIX/lib/systemd/system/orvane.service   (systemd searches /usr and /usr/local alike)
#   PREFIX/share/doc/orvane/                   README.md and docs/*.md
#   /etc/orvane/config.yaml                    mode 0600; an existing file is never replaced
#
# The prefix is only known when installing (`cmake --install --prefix`), so the unit's paths are
# rewritten then rather than at configure time.

set(ORVANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# Installing and packaging take what is built and build nothing themselves (`make install` and
# `make package` build first): otherwise every package build would build all the tests too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS orvane RUNTIME DESTINATION bin)

# The README's links into docs/ keep working in the installed copy.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/orvane)
install(FILES ${CMAKE_SOURCE_DIR}/docs/api.md ${CMAKE_SOURCE_DIR}/docs/configuration.md
              ${CMAKE_SOURCE_DIR}/docs/operations.md ${CMAKE_SOURCE_DIR}/docs/troubleshooting.md
        DESTINATION share/doc/orvane/docs)

install(CODE "
  set(unit_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
  file(READ \"${ORVANE_PACKAGING_DIR}/orvane.service\" unit)
  string(REPLACE \"/usr/bin/orvane\" \"\${CMAKE_INSTALL_PREFIX}/bin/orvane\" unit \"\${unit}\")
  string(REPLACE \"/usr/share/doc/orvane\" \"\${CMAKE_INSTALL_PREFIX}/share/doc/orvane\"
         unit \"\${unit}\")
  message(STATUS \"Installing: \${unit_dir}/orvane.service\")
  file(MAKE_DIRECTORY \"\${unit_dir}\")
  file(WRITE \"\${unit_dir}/orvane.service\" \"\${unit}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES
       \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/orvane.service\")
")

# The configuration holds the access key: readable by its owner only, and an operator's edited
# file survives every reinstall. In the package it is a conffile, which dpkg treats the same way.
install(CODE "
  set(config \"\$ENV{DESTDIR}/etc/orvane/config.yaml\")
  if(EXISTS \"\${config}\")
    message(STATUS \"Keeping: \${config}\")
  else()
    file(INSTALL \"${ORVANE_PACKAGING_DIR}/config.yaml\" DESTINATION \"/etc/orvane\"
         PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION 1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host status agent answering over HTTP")
set(CPACK_PACKAGE_DESCRIPTION "orvane runs on the host it reports on and answers a monitoring \
client over HTTP with a JSON snapshot of the host: CPU, memory, swap, network rates and totals, \
host identity and disk usage. Every request is guarded by a shared access key.")
set(CPACK_PACKAGE_CONTACT "orvane developers <orvane@example.org>")
# The install rules above write below DESTDIR themselves; CPack must stage through DESTDIR too,
# so that the unit's rewritten paths are /usr/... and not the staging directory.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# useradd comes from passwd; the shared libraries are added by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS passwd)
find_program(ORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(WARNING "dpkg-shlibdeps (package dpkg-dev) not found: "
                  "the Debian package will not depend on the libraries it links")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${ORVANE_PACKAGING_DIR}/debian/conffiles ${ORVANE_PACKAGING_DIR}/debian/postinst
    ${ORVANE_PACKAGING_DIR}/debian/prerm ${ORVANE_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
