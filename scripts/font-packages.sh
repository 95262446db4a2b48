# The font packages of the two test passes, read by setup.sh (which installs them) and by winrun
# (whose Wine sees the fonts of one pass only, whatever else the machine carries).
#   setup_font_packages   the first pass's: what scripts/setup.sh installs and the programs need
#   other_font_packages   the second pass's besides: what a Chinese Linux desktop usually carries
setup_font_packages=(
  fonts-wqy-zenhei fonts-liberation2 fonts-dejavu-core
  # Wine draws caption buttons with Marlett (fonts-wine); the prefix's menu and dialog faces are
  # substituted with WenQuanYi Micro Hei, which stays clean at 12 pixels.
  fonts-wine fonts-wqy-microhei
)
other_font_packages=(fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming fonts-urw-base35 fonts-dejavu-extra)
