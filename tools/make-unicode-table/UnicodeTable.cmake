# Character names, blocks and categories: tools/make-unicode-table turns the Unicode Character
# Database (Debian's unicode-data, a build dependency only) into tables compiled into the
# program, so that nothing is read at run time.
set(UNICODE_DATA_DIR /usr/share/unicode CACHE PATH "The Unicode Character Database")
set(UNICODE_DATA_FILES
	${UNICODE_DATA_DIR}/UnicodeData.txt ${UNICODE_DATA_DIR}/NameAliases.txt
	${UNICODE_DATA_DIR}/Blocks.txt ${UNICODE_DATA_DIR}/Jamo.txt)
foreach(file ${UNICODE_DATA_FILES})
	if(NOT EXISTS ${file})
		message(FATAL_ERROR "${file} is missing: install Debian's unicode-data (scripts/install-deps)")
	endif()
endforeach()

add_executable(make-unicode-table ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
set(UNICODE_TABLE ${CMAKE_CURRENT_BINARY_DIR}/generated/UnicodeTableData.cpp)
add_custom_command(
	OUTPUT ${UNICODE_TABLE}
	COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
	COMMAND make-unicode-table ${UNICODE_DATA_DIR} ${UNICODE_TABLE}
	DEPENDS make-unicode-table ${UNICODE_DATA_FILES}
	COMMENT "Making the Unicode table")
target_sources(glyphra_core PRIVATE ${UNICODE_TABLE})
