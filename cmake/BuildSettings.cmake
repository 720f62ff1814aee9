# Every address the service client and the application use is a setting of the build.
# LOOMHAVEN_SERVICE_ORIGIN, when set, sends every one of them to that single origin
# (keeping each address's own path and query), which is how the offline demo runs
# against tools/fakeqzone.
set(LOOMHAVEN_QR_LOGIN_ORIGIN "https://ssl.ptlogin2.qq.com" CACHE STRING "QR login host")
set(LOOMHAVEN_CHECK_SIG_ORIGIN "https://ptlogin2.qzone.qq.com" CACHE STRING "Signature check host")
set(LOOMHAVEN_LOGIN_SUCCESS_ORIGIN "https://qzs.qq.com" CACHE STRING "Login-success page host")
set(LOOMHAVEN_PROFILE_PROXY_ORIGIN "https://h5.qzone.qq.com" CACHE STRING "Profile proxy host")
set(LOOMHAVEN_PROFILE_SERVICE_HOST "vip.qzone.qq.com" CACHE STRING "Profile service host name")
set(LOOMHAVEN_FEED_ORIGIN "https://user.qzone.qq.com" CACHE STRING "Feed host")
set(LOOMHAVEN_FEED_SERVICE_HOST "ic2.qzone.qq.com" CACHE STRING "Feed service host name")
set(LOOMHAVEN_POST_SERVICE_HOST "taotao.qq.com" CACHE STRING
  "The owner's post list service host name (behind the feed host's proxy)")
set(LOOMHAVEN_GUESTBOOK_SERVICE_HOST "m.qzone.qq.com" CACHE STRING
  "The guestbook service host name (behind the feed host's proxy)")
set(LOOMHAVEN_AVATAR_ORIGIN "http://q.qlogo.cn" CACHE STRING "Avatar image service")
set(LOOMHAVEN_WEB_ORIGIN "https://user.qzone.qq.com" CACHE STRING "Service web host (people's space pages)")
set(LOOMHAVEN_QUOTE_URL "https://v1.hitokoto.cn/" CACHE STRING "Random-quote service")
set(LOOMHAVEN_PLACEHOLDER_AVATAR_URL "https://via.placeholder.com/50" CACHE STRING "Placeholder avatar")
set(LOOMHAVEN_PROJECT_ORIGIN "https://loomhaven.pellwick.net" CACHE STRING
  "The project's own web host: announcement, logo, author's page, loading animation")
set(LOOMHAVEN_SERVICE_ORIGIN "" CACHE STRING "When set, every address above goes to this origin")
option(LOOMHAVEN_DEBUG_LOG "Debug build of the application: log.txt and extra reports" OFF)

# The name the desktop knows the application by: its menu entry, theme icon and metadata
# are all called this, and the window announces it so that a shell can pair the two.
set(LOOMHAVEN_APP_ID "net.pellwick.loomhaven")

if(LOOMHAVEN_DEBUG_LOG)
  set(LOOMHAVEN_IS_DEBUG true)
else()
  set(LOOMHAVEN_IS_DEBUG false)
endif()
set(LOOMHAVEN_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in"
               "${LOOMHAVEN_GENERATED_DIR}/loomhaven/build_settings.h" @ONLY)
