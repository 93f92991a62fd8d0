# Sources of this area, listed (not globbed): list(APPEND FLUMORA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/...)
# Text buttons and their touch behaviour, the small buttons and text strips, the counters.
list(APPEND FLUMORA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/utils/ButtonBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/BntButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/OvalButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextTicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TextButtonInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/ScoreCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/ui/TimeCounter.cpp
)
