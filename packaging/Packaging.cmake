# Packaging: the icon in the hicolor sizes, the AppStream metainfo, and a Debian package made by
# CPack (cpack -G DEB in the build folder, or make deb), installed under /usr, its library
# dependencies found by dpkg-shlibdeps.

if(NOT TARGET glyphra)
	return()
endif()

# The 128-pixel icon is installed as it is (CMakeLists.txt); the other sizes are scaled from it
# smoothly by ImageMagick at build time, when it is there.
find_program(GLYPHRA_CONVERT convert)
if(GLYPHRA_CONVERT)
	set(icon_outputs "")
	foreach(size 16 22 24 32 48 64 256)
		set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/glyphra.png)
		add_custom_command(OUTPUT ${icon}
			COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
			COMMAND ${GLYPHRA_CONVERT} ${PROJECT_SOURCE_DIR}/resources/glyphra.png
				-filter Lanczos -resize ${size}x${size} -strip ${icon}
			DEPENDS ${PROJECT_SOURCE_DIR}/resources/glyphra.png
			COMMENT "Scaling the icon to ${size} x ${size}")
		list(APPEND icon_outputs ${icon})
		install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
	endforeach()
	add_custom_target(icons ALL DEPENDS ${icon_outputs})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.kestrel.glyphra.metainfo.xml
	DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Glyphra developers")
set(CPACK_PACKAGE_CONTACT "Glyphra developers <glyphra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast font viewer")
set(CPACK_PACKAGE_DESCRIPTION
	"Shows every installed font as a scrolling grid of samples, each drawn in its own font.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The program needs a font to draw its own texts with; fontconfig finds it. SDL2 is loaded at
# run time, not linked, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.22), fonts-dejavu-core | fonts-liberation2")
# Only the program's own files go into the package.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
