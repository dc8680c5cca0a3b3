# Warnings for our own C++ code, shared by the desktop shell and the account
# service. Our code builds without warnings and stays so: warnings are errors
# (the toolkit's and other libraries' headers come in as system headers and
# stay quiet).
add_compile_options(-Wall -Wextra)
option(TOMEWRIGHT_WERROR "Treat warnings in our own code as errors" ON)
if(TOMEWRIGHT_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 reports overlapping copies inside libstdc++'s string concatenation
# that cannot happen (GCC bug 105329), at every "text" + std::string.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
